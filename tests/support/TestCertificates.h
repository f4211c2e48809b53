#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A throw-away CA with server certificates made by scripts/make-test-ca.sh in a temporary
// folder: "server" for 127.0.0.1 and localhost, "wrong-name" for another host only, and
// "untrusted" from a second CA that no client trusts.
class TestCertificates {
public:
    // Made once per test program; the folder goes when the program ends.
    static const TestCertificates& shared();

    std::filesystem::path caFile() const { return m_folder / "ca.pem"; }
    std::filesystem::path certificate(const std::string& name) const { return m_folder / (name + ".pem"); }
    std::filesystem::path key(const std::string& name) const { return m_folder / (name + ".key"); }
    std::filesystem::path untrustedCertificate() const { return m_folder / "other-ca" / "server.pem"; }
    std::filesystem::path untrustedKey() const { return m_folder / "other-ca" / "server.key"; }

    ~TestCertificates();

private:
    TestCertificates();
    std::filesystem::path m_folder;
};

// Runs a program with an argument vector and waits; its exit status, or -1.
int runProgram(const std::vector<std::string>& argv);

}
