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

    // Binds functions one after another and remembers the first one the library lacks, so
    // a table of functions is checked whole with one test at its end.
    class Binder {
    public:
        explicit Binder(const SharedLibrary& library)
            : m_library(library)
        {
        }
        template<typename Function>
        void operator()(Function*& function, const char* name)
        {
            if (!m_missing && !m_library.bind(function, name))
                m_missing = name;
        }
        // The first name not found, or null.
        const char* missing() const { return m_missing; }

    private:
        const SharedLibrary& m_library;
        const char* m_missing { nullptr };
    };

private:
    explicit SharedLibrary(void* handle)
        : m_handle(handle)
    {
    }
    void* address(const char* name) const;

    void* m_handle;
};

}
