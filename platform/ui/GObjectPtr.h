#pragma once

#include <glib-object.h>

#include <memory>

namespace ui {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject (PangoLayout, RsvgHandle, ...).
template<typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}
