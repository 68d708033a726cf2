/*
 * Registers the decoder interface by name, using its header's member list.
 */
#include "ui/display/IBitmapDecoder.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(IBitmapDecoder, "org.zavevuzo.kivDisplay.codec.IBitmapDecoder", UI_BITMAP_DECODER_MEMBERS);
