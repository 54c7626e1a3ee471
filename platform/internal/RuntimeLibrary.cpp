/*
 * Wraps dlopen and dlsym so that a failure comes back as nullptr with a reason.
 */
#include "RuntimeLibrary.h"

#include <dlfcn.h>

void* OpenRuntimeLibrary(const char* name, std::string& problem, RuntimeSymbols symbols) {
    void* library = dlopen(name, RTLD_NOW | (symbols == RuntimeSymbols::AsLinked ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!library) {
        const char* why = dlerror();
        problem = why ? why : std::string(name) + " cannot be opened";
    }
    return library;
}

void* FindRuntimeSymbol(void* library, const char* symbol, std::string& problem, RuntimeSymbols symbols) {
    // AsLinked ignores the handle and searches the process's global scope, which RTLD_GLOBAL put
    // the library in.
    void* found = dlsym(symbols == RuntimeSymbols::AsLinked ? RTLD_DEFAULT : library, symbol);
    if (!found && problem.empty()) problem = std::string("it has no ") + symbol;
    return found;
}
