/*
 * Registers the tree interface's own members by name, with the collection interface as its parent.
 */
#include "ui/collections/ITreeCollection.h"
#include "runtime/ClassBuilder.h"

RT_REGISTER_INTERFACE_MEMBERS(ITreeCollection, "org.zavevuzo.kivUI.collections.ITreeCollection",
                              UI_TREE_COLLECTION_MEMBERS, ICollection::staticClass());
