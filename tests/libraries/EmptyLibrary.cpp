// A shared library that opens but has none of the functions the game looks up in the libraries it
// opens at run time: the stand-in for a wrong or broken build of one of them.
extern "C" int zelto_empty_library() { return 0; }
