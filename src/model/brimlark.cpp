#include "model/brimlark.h"

namespace {
// Registration by name lets queued connections and QVariant carry the enums.
const int registered = [] {
    qRegisterMetaType<Brimlark::Sprite>("Brimlark::Sprite");
    qRegisterMetaType<Brimlark::Position>("Brimlark::Position");
    qRegisterMetaType<Brimlark::ImageMode>("Brimlark::ImageMode");
    return 0;
}();
} // namespace

// Keeps the meta-object in this file, so that any use of the enums links the registration too.
#include "moc_brimlark.cpp"
