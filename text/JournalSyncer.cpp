/*
 * Runs fdatasync on a helper thread that Request starts on first use. Lock guards the state shared
 * with that thread, and the one condition, Changed, serves both sides: it wakes Loop for work or
 * stopping, and Wait when a flush ends.
 */
#include "JournalSyncer.h"

#include <unistd.h>

JournalSyncer::~JournalSyncer() {
    Stop();
    pthread_mutex_destroy(&Lock);
    pthread_cond_destroy(&Changed);
}

bool JournalSyncer::Request(int file) {
    pthread_mutex_lock(&Lock);
    // Started stays false when the thread cannot be made, so the next Request tries again.
    if (!Started)
        Started = pthread_create(&Thread, nullptr, Run, this) == 0;
    if (Started) {
        Pending = file;
        pthread_cond_broadcast(&Changed);
    }
    bool started = Started;
    pthread_mutex_unlock(&Lock);
    return started;
}

bool JournalSyncer::Wait() {
    pthread_mutex_lock(&Lock);
    while (Pending >= 0 || Busy)
        pthread_cond_wait(&Changed, &Lock);
    bool ok = !Failure;
    // Reporting a failure clears it, so each Wait answers only for the flushes since the one
    // before.
    Failure = false;
    pthread_mutex_unlock(&Lock);
    return ok;
}

bool JournalSyncer::Failed() {
    pthread_mutex_lock(&Lock);
    bool failed = Failure;
    pthread_mutex_unlock(&Lock);
    return failed;
}

void JournalSyncer::Stop() {
    pthread_mutex_lock(&Lock);
    bool started = Started;
    Stopping = true;
    pthread_cond_broadcast(&Changed);
    pthread_mutex_unlock(&Lock);
    if (started)
        pthread_join(Thread, nullptr);
}

void* JournalSyncer::Run(void* self) {
    static_cast<JournalSyncer*>(self)->Loop();
    return nullptr;
}

// Requests that come while a flush is under way are one flush after it.
void JournalSyncer::Loop() {
    pthread_mutex_lock(&Lock);
    for (;;) {
        while (Pending < 0 && !Stopping)
            pthread_cond_wait(&Changed, &Lock);
        // Stopping ends the loop only when nothing is pending, so a request made before Stop is
        // still flushed.
        if (Pending < 0)
            break;
        int file = Pending;
        Pending = -1;
        Busy = true;
        // Released during the flush so that Request and Failed need not wait for the disk; Busy
        // keeps Wait waiting meanwhile.
        pthread_mutex_unlock(&Lock);
        bool done = fdatasync(file) == 0;
        pthread_mutex_lock(&Lock);
        Busy = false;
        Failure = Failure || !done;
        pthread_cond_broadcast(&Changed);
    }
    pthread_mutex_unlock(&Lock);
}
