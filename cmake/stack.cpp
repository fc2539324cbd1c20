// The shared stack's own source: the libraries it holds bring the rest.
