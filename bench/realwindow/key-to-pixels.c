/* Key to pixels: sends a key to a window through XTest and reads the window's pixels until they
 * change, KEYS times, a pause between keys; prints the median and 90th percentile in ms.
 * Usage: key-to-pixels WINDOW_ID KEYS [KEYSYM]   (KEYSYM: x unless given) */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: key-to-pixels WINDOW_ID KEYS [KEYSYM]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "key-to-pixels: no display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    int keys = atoi(argv[2]);
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(argc > 3 ? argv[3] : "x"));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !code || keys < 1)
        return 1;
    int width = attributes.width, height = attributes.height;
    double* times = calloc((size_t)keys, sizeof *times);
    int measured = 0;
    for (int k = 0; k < keys; ++k) {
        XImage* before = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!before)
            return 1;
        size_t bytes = (size_t)before->bytes_per_line * height;
        double start = now_ms();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        for (;;) {
            XImage* after = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
            int changed = after && memcmp(before->data, after->data, bytes) != 0;
            if (after)
                XDestroyImage(after);
            if (changed) {
                times[measured++] = now_ms() - start;
                break;
            }
            if (now_ms() - start > 1000)
                break; /* no change within a second: not counted */
        }
        XDestroyImage(before);
        usleep(60000);
    }
    if (!measured)
        return 1;
    qsort(times, (size_t)measured, sizeof *times, by_value);
    printf("%.2f %.2f %d\n", times[measured / 2], times[measured * 9 / 10], measured);
    return 0;
}
