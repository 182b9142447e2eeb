#pragma once

// The provider's payment statuses, named as on the wire.
enum class StatusPayment {
    pending = 0,
    waiting_for_capture = 1,
    canceled = 2,
    succeeded = 3,
};
