/*
 * Defines the two fill-order strings and publishes them by name as static constants of the runtime
 * class.
 */
#include "ui/layouts/TileOrientation.h"
#include "runtime/ClassBuilder.h"

const String TileOrientation::ROWS = "rows",
             TileOrientation::COLUMNS = "columns";

RT_REGISTER_CLASS(TileOrientation, "org.zavevuzo.kivUI.layouts.TileOrientation", Object) {
    b.staticConst("ROWS", &TileOrientation::ROWS);
    b.staticConst("COLUMNS", &TileOrientation::COLUMNS);
}
