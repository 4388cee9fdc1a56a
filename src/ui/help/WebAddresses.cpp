/*
 * Fills the addresses from build-time macros, in the order of the fields.
 */
#include "ui/help/WebAddresses.h"

namespace verbilon {

WebAddresses WebAddresses::built() {
    return {VERBILON_SITE_ADDRESS, VERBILON_PROGRAM_PAGE_ADDRESS, VERBILON_CONTACT_ADDRESS};
}

} // namespace verbilon
