#include "Installation.h"
#include "Tool.h"
#include <support/TestTable.h>

#include <QDir>
#include <QtTest>
#include <memory>

namespace {

const QByteArray region("-- `protect begin\narchitecture rtl of top is\r\nbegin\nend;\n-- `protect end\n");
const QByteArray regionText("architecture rtl of top is\r\nbegin\nend;\n");

QByteArray privatePem(unsigned bits) {
    return toBytes(Installation::rsaKey(bits).getPrivatePem().text());
}

} // namespace

/// The commands of velmora-seal that protect and open, and those that look after keys.
class SealToolEnvelopeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void protectedFilesOpenAgain_data();
    void protectedFilesOpenAgain();
    void standardStreams();
    void foreignEnvelopes();
    void information();
    void unsealing();
    void encipheredPrivateKeys();
    void addedRecipients();
    void checkedRecipients();

private:
    ToolResult run(const QString& line, const QByteArray& input = {}) const {
        return seal(line, _installation->path(), input);
    }
    QByteArray read(const char* name) const { return readFile(_installation->path(QLatin1String(name))); }

    std::unique_ptr<Installation> _installation; ///< With the recipient "a", whose private half is "a.private.pem".
};

void SealToolEnvelopeTest::init() {
    _installation = std::make_unique<Installation>();
    _installation->addRecipient("a", 2048);
    for (const auto& [name, bits] : {std::pair("a.private.pem", 2048U), std::pair("b.private.pem", 2304U)})
        QFile::setPermissions(_installation->write(QLatin1String(name), privatePem(bits)), QFile::ReadOwner);
}

void SealToolEnvelopeTest::cleanup() {
    _installation.reset();
}

void SealToolEnvelopeTest::protectedFilesOpenAgain_data() {
    const TestTable<QString, QByteArray, QByteArray> table("name", "text", "opened");
    table.row("VHDL", "t.vhd", "a\n" + region + "b\n", "a\n" + regionText + "b\n");
    table.row("Verilog", "t.v", "a\n" + region + "b\n", "a\n" + regionText + "b\n");
    table.row("no line feed at the end", "t.VHDL", region + "b", regionText + "b\n");
    table.row("CR LF", "t.SV", QByteArray("a\r\n" + region + "b\r\n").replace("protect begin\n", "protect begin\r\n"),
              "a\r\n" + regionText + "b\r\n");
    table.row("8-bit and NUL", "t.vhd", QByteArray("`protect begin\n\xff\0\x80\n`protect end\n", 32),
              QByteArray("\xff\0\x80\n", 4));
}

void SealToolEnvelopeTest::protectedFilesOpenAgain() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    _installation->write(name, text);
    const QByteArray directive = name.toLower().startsWith("t.vhd") ? "`protect " : "`pragma protect ";
    QCOMPARE(run("protect @/" + name + " -o @/protected").errors, QByteArray());
    const auto envelopes = read("protected");
    QVERIFY(envelopes.contains(directive + "data_block\n") && !envelopes.contains("architecture"));
    QCOMPARE(run("open @/protected --key @/a.private.pem -o @/opened").errors, QByteArray());
    QTEST(read("opened"), "opened");
}

void SealToolEnvelopeTest::standardStreams() {
    const auto protectedText = run("protect - --language vlog", region);
    QVERIFY(protectedText.output.startsWith("`pragma protect begin_protected\n"));
    QCOMPARE(run("open - --key @/a.private.pem -o -", protectedText.output).output, regionText);
    QVERIFY(QDir(_installation->path()).mkdir("others"));
    _installation->addRecipient("../others/b", 2304);
    const auto chosen = run("protect - --language vhdl --recipients @/others", region).output;
    QCOMPARE(run("open - --key @/b.private.pem", chosen).output, regionText);
}

void SealToolEnvelopeTest::foreignEnvelopes() {
    auto text = run("protect - --language vhdl", "a\n" + region).output;
    const int info = text.indexOf("`protect encrypt_agent_info");
    text.remove(info, text.indexOf('\n', info) + 1 - info).replace("\n", "\r\n");
    QCOMPARE(run("open - --key @/a.private.pem", text).exitCode, 3);
    const auto opened = run("open - --key @/a.private.pem --lax", text);
    QCOMPARE(opened.output, "a\r\n" + regionText);
    QCOMPARE(
        opened.errors,
        QByteArray(
            "velmora-seal: -:2: warning: no authentication code, whether this envelope was altered cannot be told\n"));
}

void SealToolEnvelopeTest::information() {
    const auto text = run("protect - --language vlog", "a\n" + region).output;
    const auto told = run("info -", text);
    QCOMPARE(told.exitCode, 0);
    const QRegularExpression expected("^-:2: envelope, Verilog, version 1\n"
                                      "  agent       Velmora\n"
                                      "  made        \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d UTC by velmora, format 42\n"
                                      "  recipient   Velmora / a, rsa, 2048 bits\n"
                                      "  data        aes256-cbc, 64 bytes\n"
                                      "  MAC         present, not checked\n$");
    QVERIFY2(expected.match(told.output).hasMatch(), told.output.constData());
    const auto hostile = QByteArray(text).replace("\"Velmora\"\n", "\"\x1b[2J \xc2\x9bJ \xc2\xb5\xc2\"\n");
    QVERIFY(run("info -", hostile).output.contains("  agent       ?[2J ?J \xc2\xb5\xc2\n"));
    run("keygen script -o @/scripts");
    const auto script = run("info -", run("seal - -o - --key @/scripts", "x = 1\n").output);
    QVERIFY2(script.output.startsWith("-: sealed script\n  key         "), script.output.constData());
    QVERIFY(script.output.contains("\n  script      6 bytes\n"));
}

void SealToolEnvelopeTest::unsealing() {
    run("keygen script -o @/scripts");
    run("keygen signer -o @/s");
    const QByteArray script("x = 1\r\n");
    const auto bare = run("seal - -o - --key @/scripts", script).output;
    const auto signedBy = [&] { return run("seal - -o - --key @/scripts --signer @/s.private.pem", script); };
    const auto good = signedBy().output;
    for (const auto reader : {QFile::ReadGroup, QFile::ReadOther}) {
        QFile::setPermissions(_installation->path("s.private.pem"), QFile::ReadOwner | reader);
        const auto warned = signedBy();
        QCOMPARE(warned.exitCode, 0);
        QVERIFY(warned.errors.contains("@/s.private.pem: warning: others can read this private key"));
    }
    QCOMPARE(run("unseal -", bare).output, script);
    QCOMPARE(run("unseal - --verify", bare).output,
             QByteArray("-: not damaged; no signer is installed, so who made it cannot be told\n"));
    auto altered = good;
    altered[good.indexOf("\n\n") + 2] = good[good.indexOf("\n\n") + 2] == 'A' ? 'B' : 'A';
    const auto verifyRefused = [this](const QByteArray& text, int exitCode, const QByteArray& reason) {
        const auto result = run("unseal - --verify", text);
        QVERIFY2(result.errors.startsWith("velmora-seal: -: Script refused: " + reason), result.errors.constData());
        QCOMPARE(result.exitCode, exitCode);
    };
    verifyRefused(altered, 5, "altered after it was sealed\n");
    QVERIFY(QFile::copy(_installation->path("s.pem"), _installation->path("signers/s.PUB"))); // whatever it is called
    QCOMPARE(run("unseal - -o @/script.py", good).exitCode, 0);
    QCOMPARE(read("script.py"), script);
    QVERIFY(run("unseal - --verify", good).output.startsWith("-: unaltered, signed by "));
    verifyRefused(altered, 5, "altered after it was sealed\n"); // the signature tells first
    verifyRefused(bare, 6, "not signed\n");
    verifyRefused(script, 6, "not a sealed script\n");
    verifyRefused(good.left(good.size() / 2), 3, "truncated or malformed\n");
    QVERIFY(QDir(_installation->path("scripts")).removeRecursively() && QDir().mkdir(_installation->path("scripts")));
    verifyRefused(good, 4, "its key is not installed (keyId ");
}

void SealToolEnvelopeTest::encipheredPrivateKeys() {
    _installation->write("right", QByteArray(1024, 'x') + "\nsecond line\n");
    _installation->write("wrong", "open says me\n");
    run("keygen recipient -o @/c --owner O --name c --bits 2048 --passphrase-file @/right");
    QVERIFY(read("c.private.pem").startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----\n"));
    QVERIFY(QFile::rename(_installation->path("c.pem"), _installation->path("recipients/c.pem")));
    const auto text = run("protect - --language vhdl", region).output;
    QVERIFY(text.contains("key_keyowner=\"O\", key_keyname=\"c\""));
    QCOMPARE(run("open - --key @/c.private.pem --passphrase-file @/right", text).output, regionText);
    QCOMPARE(run("open - --key @/c.private.pem --passphrase-file @/wrong", text).errors,
             QByteArray("velmora-seal: @/c.private.pem: Unable to read key file (not an RSA private key, or not its "
                        "passphrase)\n"));
    // From a pipe, as another program would give it.
    QCOMPARE(run("keygen signer -o @/d --passphrase-file /dev/stdin", "open sesame\n").exitCode, 0);
}

void SealToolEnvelopeTest::addedRecipients() {
    const auto pem = toBytes(Installation::rsaKey(2304).getPublicPem());
    const auto base64 = QByteArray(pem).remove(pem.size() - 25, 25).remove(0, 27);
    _installation->write("key.pem", "A tool maker's key\n" + pem);
    _installation->write("key.v", "`pragma protect key_keyowner = \"Tool Maker\", key_keyname= \"k 1\"\r\n"
                                  "`pragma protect key_public_key\r\n" +
                                      QByteArray(base64).replace("\n", "\r\n") + "\r\n");
    for (const char* line : {"recipients add @/key.pem --owner Maker --name k/1", "recipients add @/key.v",
                             "recipients add @/key.pem --force --owner O --name k/1", // of that name, but not the same
                             "recipients add @/recipients/a.pem --recipients @/new/place"})
        QCOMPARE(run(line).errors, QByteArray());
    QCOMPARE(read("recipients/k_1.pem"), "Key-Owner: Maker\nKey-Name: k/1\n" + pem);
    QCOMPARE(read("recipients/k_1-2.pem"), "Key-Owner: Tool Maker\nKey-Name: k 1\n" + pem);
    QCOMPARE(read("new/place/a.pem"), read("recipients/a.pem"));
    QCOMPARE(run("recipients list").output, QByteArray("@/recipients/a.pem: Velmora / a, 2048 bits\n"
                                                       "@/recipients/k_1-2.pem: Tool Maker / k 1, 2304 bits\n"
                                                       "@/recipients/k_1-3.pem: O / k/1, 2304 bits\n"
                                                       "@/recipients/k_1.pem: Maker / k/1, 2304 bits\n"));
    const auto text = run("protect - --language vhdl", region).output;
    QCOMPARE(run("open - --key @/b.private.pem", text).output, regionText);
}

void SealToolEnvelopeTest::checkedRecipients() {
    QCOMPARE(run("recipients check").output, QByteArray("1 recipient, fit for use\n"));
    const auto file = _installation->path("recipients/a.pem");
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther);
    QVERIFY(run("recipients check").errors.contains("@/recipients/a.pem: warning: others can change this"));
    _installation->write("recipients/b.pem", "no key\n");
    _installation->write("recipients/c.pem", read("recipients/a.pem"));
    const auto faulty = run("recipients check");
    QCOMPARE(faulty.exitCode, 2);
    QVERIFY(faulty.errors.contains("@/recipients/b.pem: Recipient key refused: not the lines Key-Owner"));
    QVERIFY(faulty.errors.contains("@/recipients/c.pem: Recipient key refused: named twice\n"));
    const auto empty = run("recipients check --recipients @/signers");
    QCOMPARE(empty.errors, QByteArray("velmora-seal: @/signers: No recipient key installed\n"));
    QCOMPARE(empty.exitCode, 2);
}

QTEST_GUILESS_MAIN(SealToolEnvelopeTest)
#include "SealToolEnvelopeTest.moc"
