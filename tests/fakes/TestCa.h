// A certificate authority made for one test suite with the openssl command line, and a server
// certificate for 127.0.0.1 that it signs. Give ca() as the CA bundle; the TLS fakes serve cert()/key().
//
//   static qmtest::TestCa ca;                 // in SetUpTestSuite: ASSERT_TRUE(ca.Make(folder)) << ca.why();
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qmtest {

class TestCa {
public:
    bool Make(const std::string& folder) {
        dir_ = folder;
        std::filesystem::create_directories(dir_);
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::ofstream(dir_ + "/ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        if (!Run("openssl req -x509" + ec + " -keyout " + dir_ + "/ca.key -out " + ca() + " -days 2 -subj /CN=QuelmoraTestCA") ||
            !Run("openssl req" + ec + " -keyout " + key() + " -out " + dir_ + "/server.csr -subj /CN=127.0.0.1") ||
            !Run("openssl x509 -req -in " + dir_ + "/server.csr -CA " + ca() + " -CAkey " + dir_ +
                 "/ca.key -CAcreateserial -out " + cert() + " -days 2 -extfile " + dir_ + "/ext")) {
            why_ = "openssl could not make the test certificates";
            return false;
        }
        return true;
    }
    std::string ca() const { return dir_ + "/ca.pem"; }
    std::string cert() const { return dir_ + "/server.pem"; }
    std::string key() const { return dir_ + "/server.key"; }
    const std::string& why() const { return why_; }

private:
    static bool Run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }
    std::string dir_, why_;
};

}  // namespace qmtest
