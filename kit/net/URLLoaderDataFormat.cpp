/*
 * Defines the three format names as strings and registers them with the runtime as static
 * constants, passing the address of each string.
 */
#include "kit/net/URLLoaderDataFormat.h"
#include "runtime/ClassBuilder.h"

const String URLLoaderDataFormat::TEXT = "text", URLLoaderDataFormat::BINARY = "binary",
             URLLoaderDataFormat::VARIABLES = "variables";

RT_REGISTER_CLASS(URLLoaderDataFormat, "kit.net.URLLoaderDataFormat", Object) {
    b.staticConst("TEXT", &URLLoaderDataFormat::TEXT);
    b.staticConst("BINARY", &URLLoaderDataFormat::BINARY);
    b.staticConst("VARIABLES", &URLLoaderDataFormat::VARIABLES);
}
