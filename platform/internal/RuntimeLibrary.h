#pragma once
// Opening a shared library at run time, by its soname, and finding its functions: for the libraries
// a first frame has no use for (CurlLibrary.h, MixerLibrary.h), which the game is not linked with.
// Engine-internal.

#include <string>

// The library, opened for the rest of the process (it is never closed: these keep global state);
// nullptr with `problem` set when it cannot be opened.
void* OpenRuntimeLibrary(const char* name, std::string& problem);

// The library's `symbol`; nullptr, with `problem` naming the first one missing, when there is none.
void* FindRuntimeSymbol(void* library, const char* symbol, std::string& problem);

// Points `function` at the library's `symbol`; false when there is none (as above).
template <class Function>
bool FindRuntimeFunction(void* library, const char* symbol, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(FindRuntimeSymbol(library, symbol, problem));
    return function != nullptr;
}
