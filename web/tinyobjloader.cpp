// The web build compiles tinyobjloader from its header (the native build links Debian's library).
#define TINYOBJLOADER_IMPLEMENTATION
#include <tiny_obj_loader.h>
