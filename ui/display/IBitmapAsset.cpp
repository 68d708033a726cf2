/*
 * Builds the interface's by-name table from the list declaring its virtuals.
 */
#include "ui/display/IBitmapAsset.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IBitmapAsset, "org.zavevuzo.kivCore.IBitmapAsset", UI_BITMAP_ASSET_MEMBERS);
