#pragma once

#include <QSize>
#include <QString>

// The largest map the project file can store: a map beyond it could be made, but every save
// would then refuse it, so the dialogs and the map page refuse it first.
namespace MapSizeLimit {

// Whether a map of this size (in cells) can be saved and read back.
bool allows(QSize size);
// The refusal shown for a map that is too large.
QString message();

} // namespace MapSizeLimit
