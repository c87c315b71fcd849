// Anchors the system library: the templates and scenes register themselves from static initialisers in
// their own files, and the program links the library whole so none of them is dropped.
namespace qm {
int registryAnchor = 0;
}
