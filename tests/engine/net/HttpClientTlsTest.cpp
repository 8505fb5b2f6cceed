/*
 * Starts a TLS server on loopback with a self-signed certificate and checks that the client
 * refuses to talk to it. The certificate is built in memory, the server listens on its own thread,
 * and the test drains the queue until a response or the ten-second limit arrives. The response
 * must be a failure that mentions the certificate and carries no header from the server.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"

namespace engine {
namespace {

// A certificate for 127.0.0.1 that nobody vouches for, made in memory for the test.
struct SelfSigned {
    SelfSigned() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // X.509 versions count from zero, so 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so expiry is not the reason for the refusal.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, and the key signs its own certificate. Signing
        // comes last because the signature covers every field set above.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
    }
    ~SelfSigned() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
};

TEST(HttpClient, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    SelfSigned identity;
    ASSERT_TRUE(identity.key && identity.cert);
    httplib::SSLServer server(identity.cert, identity.key);
    ASSERT_TRUE(server.is_valid());
    server.Get("/date", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Sun, 27 Dec 2026 14:03:49 GMT");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until the server stops, so it needs its own thread; the port is
    // already bound, so the client can use it at once.
    std::thread loop([&] { server.listen_after_bind(); });

    MainThreadQueue queue;
    std::optional<HttpResponse> response;
    {
        // The inner scope destroys the client before the server is stopped and its thread joined.
        HttpClient client(queue);
        client.Send({"https://127.0.0.1:" + std::to_string(port) + "/date"},
                    [&](const HttpResponse& r) { response = r; });
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!response && std::chrono::steady_clock::now() < giveUp) {
            if (queue.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    server.stop();
    loop.join();
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->FindHeader("Date"), nullptr);
    EXPECT_NE(response->error.find("certificate"), std::string::npos) << response->error;
}

}  // namespace
}  // namespace engine
