#include "platform/TPulseLibrary.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace karvel {

std::unique_ptr<const TPulseLibrary> TPulseLibrary::Load(const std::string& name, std::string* error) {
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        *error = reason ? reason : "cannot load " + name;
        return nullptr;
    }
    std::unique_ptr<TPulseLibrary> library(new TPulseLibrary);
    std::string missing;
    const auto find = [&](auto& pointer, const char* symbol) {
        void* address = ::dlsym(handle, symbol);
        if (!address && missing.empty()) missing = symbol;
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(address);
    };
#define KARVEL_PULSE_FIND(function) find(library->function, "pa_" #function);
    KARVEL_PULSE_FUNCTIONS(KARVEL_PULSE_FIND)
#undef KARVEL_PULSE_FIND
    if (!missing.empty()) {
        *error = name + " has no " + missing;
        // Nothing of it has run yet, so it can go again.
        ::dlclose(handle);
        return nullptr;
    }
    return library;
}

const TPulseLibrary* TPulseLibrary::Shared(const std::string& name) {
    static std::mutex mutex;
    // Never destroyed: a back-end that lives until the program's very end may still use its table.
    static auto* loaded = new std::map<std::string, std::unique_ptr<const TPulseLibrary>>;
    std::lock_guard<std::mutex> hold(mutex);
    const auto found = loaded->find(name);
    if (found != loaded->end()) return found->second.get();
    std::string error;
    std::unique_ptr<const TPulseLibrary>& library = (*loaded)[name];
    library = Load(name, &error);
    if (!library) std::fprintf(stderr, "karvel: no sound: %s\n", error.c_str());
    return library.get();
}

}  // namespace karvel
