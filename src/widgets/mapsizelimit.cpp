/*
 * Tests a map size against the side and cell limits and builds the refusal from the same
 * constants, so both agree.
 */
#include "widgets/mapsizelimit.h"

#include "model/tilemap.h"
#include "storage/projectfile.h"

#include <QCoreApplication>
#include <QLocale>

namespace MapSizeLimit {

bool allows(QSize size)
{
    // The product is taken in 64 bits, as 65536 × 65536 would overflow an int.
    return size.width() >= 1 && size.height() >= 1 && size.width() <= ProjectFile::MaxMapSide &&
           size.height() <= ProjectFile::MaxMapSide &&
           qint64(size.width()) * size.height() <= TileMap::MaxCells;
}

QString message()
{
    // A fixed locale groups the digits with commas whatever the system's locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QCoreApplication::translate("MapSizeLimit",
                                       "A map can have at most %1 cells a side and %2 cells in all")
        .arg(ProjectFile::MaxMapSide)
        .arg(english.toString(TileMap::MaxCells));
}

} // namespace MapSizeLimit
