/*
 * Releases the device context the object owns; a null handle is left alone.
 */
#include "YDC.h"

#include "YError.h"

YDC::~YDC() {
    if (TheDC) {
        BOOL Ret = DeleteDC(TheDC);
        YASSERT(Ret, "YGDI");
    }
}
