/*
 * Makes the collection interface and its members reachable by name at run time.
 */
#include "ui/collections/ICollection.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ICollection, "org.zavevuzo.kivUI.collections.ICollection", UI_COLLECTION_MEMBERS);
