// The open frame as seen from every thread, and how close stays safe.
//
// The editor's setParameter runs on whatever thread changed a parameter,
// the audio thread included (the level meters, up to four times a frame),
// while open and close run on the user-interface thread. Closing must never
// destroy a control an update is still writing to, and the audio thread
// must never block or wait.
//
// So an update announces itself before it looks at the frame, and close
// takes the frame away before it waits for the announced updates (an update
// that finds no frame at all returns at once, counting nothing):
//
//   update (any thread)                   retire (user-interface thread)
//   1. read the epoch e                   1. frame := null
//   2. count itself in under e            2. epoch := e + 1 (new updates
//   3. read the epoch again; if it           count under the other slot)
//      moved, a close is under way:       3. wait until e's slot is zero
//      count out and touch nothing        4. hand back the old frame
//   4. read the frame; use it if set
//   5. count itself out
//
// All steps are sequentially consistent atomics. An update that saw the
// frame read it before retire emptied it, so it was counted under the epoch
// retire then waits on (step 3 of the update rules out having counted under
// an older one); an update that counts itself in later finds no frame. The
// update side is wait-free: a few atomic operations, no loop. Only close
// waits, and only for updates already running, each a handful of value
// stores; as new updates count under the other slot, the steady stream of
// meter updates cannot keep it waiting. An update that meets a close in
// progress is dropped: that window is going away, and the next open reads
// every value from the effect anew.
#pragma once

#include <atomic>
#include <thread>

class CFrame;

class SharedFrame {
public:
    // User-interface thread only.
    CFrame *get() const { return frame.load(std::memory_order_relaxed); }
    void publish(CFrame *openFrame) { frame.store(openFrame, std::memory_order_seq_cst); }
    CFrame *retire()
    {
        CFrame *retired = frame.exchange(nullptr, std::memory_order_seq_cst);
        const unsigned oldEpoch = epoch.fetch_add(1, std::memory_order_seq_cst) & 1u;
        while (activeUpdates[oldEpoch].load(std::memory_order_seq_cst) != 0)
            std::this_thread::yield();
        return retired;
    }

    // Any thread: the frame, if open, stays alive while this exists.
    class Update {
    public:
        explicit Update(SharedFrame &shared) : shared(shared)
        {
            // No window: nothing to protect, and the meters stay cheap.
            if (!shared.frame.load(std::memory_order_seq_cst)) return;
            epoch = shared.epoch.load(std::memory_order_seq_cst);
            shared.activeUpdates[epoch & 1u].fetch_add(1, std::memory_order_seq_cst);
            counted = true;
            if (shared.epoch.load(std::memory_order_seq_cst) == epoch)
                openFrame = shared.frame.load(std::memory_order_seq_cst);
        }
        ~Update()
        {
            if (counted) shared.activeUpdates[epoch & 1u].fetch_sub(1, std::memory_order_release);
        }
        Update(const Update &) = delete;
        Update &operator=(const Update &) = delete;

        CFrame *frame() const { return openFrame; }

    private:
        SharedFrame &shared;
        unsigned epoch = 0;
        bool counted = false;
        CFrame *openFrame = nullptr;
    };

private:
    std::atomic<CFrame *> frame{nullptr};
    std::atomic<unsigned> epoch{0};
    std::atomic<int> activeUpdates[2]{};
};
