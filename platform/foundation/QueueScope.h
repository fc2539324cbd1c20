#pragma once
// Private to the dispatch implementation: which queues' tasks the calling
// thread is running now, innermost last. A thread can be inside several at
// once (a serial queue's task calling sync() on another queue runs that task
// on the same thread), and sync() onto any of them must run at once.
//
// The scopes chain through the stack, from a thread-local pointer that needs
// no destructor: an object torn down at exit may still call sync() after the
// thread's other thread-locals are gone.

class DispatchQueue;

class QueueScope {
public:
    explicit QueueScope(const DispatchQueue* queue);
    ~QueueScope();
    QueueScope(const QueueScope&) = delete;
    QueueScope& operator=(const QueueScope&) = delete;

    static bool contains(const DispatchQueue* queue);

private:
    const DispatchQueue* m_queue;
    const QueueScope* m_outer;
};
