/*
 * Paces the loop by moving a deadline on one period per call and returning the time left to it.
 */
#include "app/FrameLimiter.h"

namespace app {

double FrameLimiter::WaitBeforeNextFrame(double now) {
    if (period <= 0) return 0.0;
    if (deadline < 0 || now - deadline > 4 * period) {
        deadline = now + period;
        return period;
    }
    deadline += period;
    double wait = deadline - now;
    return wait > 0 ? wait : 0.0;
}

}  // namespace app
