/* Key to pixels: sends a key to a window through XTest and reads the window's pixels until they
 * change, KEYS times, a pause between keys; prints the median, 90th and 99th percentile and the
 * maximum in ms, and the number of keys measured.
 * Usage: key-to-pixels WINDOW_ID KEYS [KEYSYM [BACK_KEYSYM]]
 *   KEYSYM: x unless given. With BACK_KEYSYM the keys alternate between the two (a character
 *   typed, then taken back), so that every key changes the same place.
 * Reading a whole large window takes milliseconds and grows with its size, so only a square of
 * Side x Side pixels is read while waiting: the first key (not measured) is looked for in the
 * whole window, and the square is placed at the top left of what it changed. Every program is
 * measured through a square of the same size.
 * KEY_TO_PIXELS_TIMES=FILE appends every time measured to FILE, one a line.
 * KEY_TO_PIXELS_PID=PID with KEY_TO_PIXELS_CPU=FILE appends, for every key measured, the
 * processor time the program's main thread spent from the key until the next one (its drawing,
 * presenting and the work it does once at rest), in ms, to FILE. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { Side = 32, PauseMicroseconds = 60000, PollMicroseconds = 100 };

/* The processor time the thread has used, in ms, from the scheduler's nanoseconds; negative when
 * unknown. */
static double thread_cpu_ms(const char* pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%s/schedstat", pid);
    FILE* f = fopen(path, "r");
    unsigned long long ns = 0;
    int read = f ? fscanf(f, "%llu", &ns) : 0;
    if (f)
        fclose(f);
    return read == 1 ? ns / 1e6 : -1;
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int by_value(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static void send_key(Display* display, KeyCode code) {
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

static int same_pixels(const XImage* a, const XImage* b) {
    size_t bytes = (size_t)a->bytes_per_line * a->height;
    return a->bytes_per_line == b->bytes_per_line && memcmp(a->data, b->data, bytes) == 0;
}

/* Milliseconds from the key until the area (x, y, w, h) differs from `before`; negative when
 * nothing changed within a second. */
static double until_changed(Display* display, Window window, KeyCode code, const XImage* before,
                            int x, int y, int w, int h) {
    double start = now_ms();
    send_key(display, code);
    for (;;) {
        XImage* after = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
        int changed = after && !same_pixels(before, after);
        if (after)
            XDestroyImage(after);
        if (changed)
            return now_ms() - start;
        if (now_ms() - start > 1000)
            return -1;
        usleep(PollMicroseconds);
    }
}

/* The top left corner of the pixels that differ between two images of the same area. */
static int first_difference(const XImage* a, const XImage* b, int* left, int* top) {
    int found = 0;
    *left = a->width;
    *top = a->height;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            if (XGetPixel((XImage*)a, x, y) != XGetPixel((XImage*)b, x, y)) {
                found = 1;
                if (x < *left)
                    *left = x;
                if (y < *top)
                    *top = y;
            }
    return found;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: key-to-pixels WINDOW_ID KEYS [KEYSYM [BACK_KEYSYM]]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "key-to-pixels: no display\n");
        return 1;
    }
    Window window = (Window)strtoul(argv[1], NULL, 0);
    int keys = atoi(argv[2]);
    KeyCode codes[2];
    codes[0] = XKeysymToKeycode(display, XStringToKeysym(argc > 3 ? argv[3] : "x"));
    codes[1] = argc > 4 ? XKeysymToKeycode(display, XStringToKeysym(argv[4])) : codes[0];
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || !codes[0] || !codes[1] || keys < 1)
        return 1;
    int width = attributes.width, height = attributes.height;

    /* The first key, found in the whole window, places the square. */
    XImage* whole = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!whole || until_changed(display, window, codes[0], whole, 0, 0, width, height) < 0) {
        fprintf(stderr, "key-to-pixels: the first key changed nothing\n");
        return 1;
    }
    usleep(PauseMicroseconds); /* everything the key changes is drawn */
    XImage* changed = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    int left, top;
    if (!changed || !first_difference(whole, changed, &left, &top))
        return 1;
    XDestroyImage(whole);
    XDestroyImage(changed);
    int w = width < Side ? width : Side, h = height < Side ? height : Side;
    int x = left + w > width ? width - w : left, y = top + h > height ? height - h : top;

    const char* pid = getenv("KEY_TO_PIXELS_PID");
    const char* cpu_file = getenv("KEY_TO_PIXELS_CPU");
    FILE* cpu_out = pid && *pid && cpu_file && *cpu_file ? fopen(cpu_file, "a") : NULL;
    double* times = calloc((size_t)keys, sizeof *times);
    int measured = 0;
    for (int k = 1; k <= keys; ++k) {
        XImage* before = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
        if (!before)
            return 1;
        double cpu = cpu_out ? thread_cpu_ms(pid) : -1;
        double ms = until_changed(display, window, codes[k % 2], before, x, y, w, h);
        if (ms >= 0)
            times[measured++] = ms; /* no change within a second: not counted */
        XDestroyImage(before);
        usleep(PauseMicroseconds);
        double after = cpu >= 0 ? thread_cpu_ms(pid) : -1;
        if (ms >= 0 && after >= 0)
            fprintf(cpu_out, "%.3f\n", after - cpu);
    }
    if (cpu_out)
        fclose(cpu_out);
    if (!measured)
        return 1;
    const char* all = getenv("KEY_TO_PIXELS_TIMES");
    FILE* out = all && *all ? fopen(all, "a") : NULL;
    for (int i = 0; out && i < measured; ++i)
        fprintf(out, "%.3f\n", times[i]);
    if (out)
        fclose(out);
    qsort(times, (size_t)measured, sizeof *times, by_value);
    printf("%.2f %.2f %.2f %.2f %d\n", times[measured / 2], times[measured * 9 / 10],
           times[measured * 99 / 100], times[measured - 1], measured);
    return 0;
}
