#include "widgets/ui.h"

namespace {
// Registration by name lets queued and string-based connections and QVariant carry the
// enums, the tool id also under its short name.
const int registered = [] {
    qRegisterMetaType<Brimlark::Ui::ToolButton>("Brimlark::Ui::ToolButton");
    qRegisterMetaType<Brimlark::Ui::ToolButton>("Brimlark::ToolButton");
    qRegisterMetaType<Brimlark::Ui::ImageType>("Brimlark::Ui::ImageType");
    qRegisterMetaType<Brimlark::Ui::Direction>("Brimlark::Ui::Direction");
    qRegisterMetaType<Brimlark::Ui::DialogPosition>("Brimlark::Ui::DialogPosition");
    return 0;
}();
} // namespace

// The meta-object lives in this object file, so every user of the enums' names links it
// and with it the registration above.
#include "moc_ui.cpp"
