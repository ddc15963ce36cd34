// The translation unit that compiles a precompiled header once for the targets reusing it.
