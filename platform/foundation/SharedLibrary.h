#pragma once

#include <string>
#include <variant>

namespace foundation {

// A shared library opened while the program runs, for the parts that only some runs need
// (a window, SVG pictures): a run that never needs them never pays for loading them.
// The library stays loaded until the process ends: those libraries register types and
// threads that outlive their last use.
class SharedLibrary {
public:
    // Opens `soname` (opening it again gives the same library) with all of its references
    // resolved at once, so a broken library fails here, not at a first call. On failure, the
    // loader's explanation.
    static std::variant<SharedLibrary, std::string> open(const std::string& soname);

    // Binds `function` to the library's symbol `name`; false, leaving it untouched, when the
    // library has no such symbol.
    template<typename Function>
    bool bind(Function*& function, const char* name) const
    {
        void* found = address(name);
        if (!found)
            return false;
        function = reinterpret_cast<Function*>(found);
        return true;
    }

private:
    explicit SharedLibrary(void* handle)
        : m_handle(handle)
    {
    }
    void* address(const char* name) const;

    void* m_handle;
};

}
