//# allFunctionsCalledOnLoad
// The line above, first in glimmox.js, has V8 compile the whole file while
// it downloads: the start calls most of it, and compiling each function at
// its first call, on the page's thread, held up the first frame.
