// Flushes a journal's file to the disk on a thread of its own, so that the thread the user types
// on never waits for the disk: it writes the records (into the system's cache, which outlives a
// killed program) and asks for the flush, which outlives a power cut.
#pragma once

#include <pthread.h>

class JournalSyncer {
public:
    JournalSyncer() = default;
    // Waits for the flush under way and ends the thread.
    ~JournalSyncer();
    JournalSyncer(const JournalSyncer&) = delete;
    JournalSyncer& operator=(const JournalSyncer&) = delete;

    // Flushes `file` soon. False when no thread could be made: the caller flushes it itself.
    bool Request(int file);
    // Waits until every flush asked for is done. False when one of them failed since the last
    // Wait; the file must stay open until then.
    bool Wait();
    // Whether a flush failed since the last Wait, without waiting.
    bool Failed();

private:
    static void* Run(void* self);
    void Loop();
    void Stop();

    pthread_t Thread{};
    pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t Changed = PTHREAD_COND_INITIALIZER;
    bool Started = false;
    bool Stopping = false;
    bool Busy = false;
    bool Failure = false;
    int Pending = -1; // the file to flush next
};
