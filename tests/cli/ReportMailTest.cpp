// Where a login may go in clear: this machine is where a server's name
// leads (loopback addresses only), not what the name looks like.
#include <gtest/gtest.h>

#include <netdb.h>

#include "cli/report/ReportMail.h"

namespace est03 {

TEST(ReportMail, ThisMachineIsWhereTheNameLeadsNotWhatItLooksLike)
{
    addrinfo* found = nullptr;
    if (::getaddrinfo("localhost", nullptr, nullptr, &found) != 0)
        GTEST_SKIP() << "this machine resolves no localhost";
    ::freeaddrinfo(found);
    const std::pair<const char*, bool> cases[] = {
        {"localhost", true},
        {"127.0.0.1", true},
        {"127.3.2.1", true},
        {"::1", true},
        {"127.attacker.example", false},   // anybody's name, however it begins
        {"127.0.0.1.example", false},
        {"192.0.2.25", false},
        {"::ffff:192.0.2.25", false},
        {"", false},
    };
    for (const auto& [host, local] : cases)
        EXPECT_EQ(ReportMail::onThisMachine(host), local) << host;
}

} // namespace est03
