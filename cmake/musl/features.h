/* The two macros musl's math sources take from musl's own features.h. */
#include_next <features.h>
#define hidden __attribute__((__visibility__("hidden")))
#define weak_alias(old, new) extern __typeof(old) new __attribute__((__weak__, __alias__(#old)))
