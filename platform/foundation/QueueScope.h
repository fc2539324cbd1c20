#pragma once
// Private to the dispatch implementation: which queues' tasks the calling
// thread is running now, innermost last. A thread can be inside several at
// once (a serial queue's task calling sync() on another queue runs that task
// on the same thread), and sync() onto any of them must run at once.

class DispatchQueue;

class QueueScope {
public:
    explicit QueueScope(const DispatchQueue* queue);
    ~QueueScope();
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;

    static bool contains(const DispatchQueue* queue);
};
