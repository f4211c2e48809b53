#include "platform/foundation/SharedLibrary.h"

#include <dlfcn.h>

namespace foundation {

std::variant<SharedLibrary, std::string> SharedLibrary::open(const std::string& soname)
{
    // RTLD_LOCAL: the library's symbols serve only the lookups made here, never the
    // program's own references.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        return std::string(reason ? reason : "cannot open " + soname);
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::address(const char* name) const
{
    return dlsym(m_handle, name);
}

}
