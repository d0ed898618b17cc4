#include "session/session.h"

namespace session {

SessionState& Session() {
    static SessionState state;
    return state;
}

}  // namespace session
