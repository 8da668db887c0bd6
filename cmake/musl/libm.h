/* musl's libm.h, included after the C library's own math.h, which declares functions of the
   same names as musl's private kernels; those are renamed here. */
#include <math.h>
#define __sin __musl_sin
#define __cos __musl_cos
#define __tan __musl_tan
#define __sinl __musl_sinl
#define __cosl __musl_cosl
#define __tanl __musl_tanl
#include TIPTOE_MUSL_LIBM_H
