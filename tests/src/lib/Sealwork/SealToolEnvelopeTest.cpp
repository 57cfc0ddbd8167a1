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
    void refusals_data();
    void refusals();
    void foreignEnvelopes();
    void information();
    void unsealing();
    void encipheredPrivateKeys();
    void addedRecipients();
    void refusedRecipients_data();
    void refusedRecipients();
    void checkedRecipients();

private:
    /// Runs the command line, in which "@" stands for the installation's directory.
    ToolResult run(const char* line, const QByteArray& input = {}) const;
    /// What it says on standard error, "@" for the directory and without the tool's name in front.
    QByteArray errorsOf(const ToolResult& result) const;
    /// A file of the directory.
    QByteArray read(const char* name) const;

    std::unique_ptr<Installation> _installation; ///< With the recipient "a", whose private half is "a.private.pem".
};

ToolResult SealToolEnvelopeTest::run(const char* line, const QByteArray& input) const {
    return seal(argumentsOf(line, _installation->path()), input);
}

QByteArray SealToolEnvelopeTest::errorsOf(const ToolResult& result) const {
    return QByteArray(result.errors).replace(_installation->path().toLocal8Bit(), "@").replace("velmora-seal: ", "");
}

QByteArray SealToolEnvelopeTest::read(const char* name) const {
    return readFile(_installation->path(QLatin1String(name)));
}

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
    QByteArray directive = name.toLower().startsWith("t.vhd") ? "`protect " : "`pragma protect ";
    const auto protectIt = run(qPrintable("protect @/" + name + " -o @/protected"));
    QCOMPARE(protectIt.errors, QByteArray());
    QCOMPARE(protectIt.exitCode, 0);
    const auto envelopes = read("protected");
    QVERIFY(envelopes.contains(directive + "data_block\n"));
    QVERIFY(!envelopes.contains("architecture"));
    const auto openIt = run("open @/protected --key @/a.private.pem -o @/opened");
    QCOMPARE(openIt.errors, QByteArray());
    QCOMPARE(openIt.exitCode, 0);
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

void SealToolEnvelopeTest::refusals_data() {
    const TestTable<QString, QByteArray, int, QByteArray> table("line", "input", "exitCode", "errors");
    const char* protectLine = "protect - --language vhdl -o @/out";
    table.row("region left open", protectLine, "a\n`protect begin\nb\n", 3, "-:2: No \"`protect end\" follows");
    table.row("envelope in a region", protectLine, "a\n`protect begin\nb\n`protect key_block\n`protect end\n", 3,
              "-:4: Region already holds a protected envelope");
    table.row("no region", protectLine, "a\n", 7, "-: No \"`protect begin\" found, nothing is written");
    table.row("markers of the standard", "protect - --language vlog -o @/out", "a\n`pragma protect begin\n", 3,
              "-:2: \"`pragma protect begin\" marks no region, \"`protect begin\" does");
    table.row("no ending", "protect @/t -o @/out", {}, 2,
              "The name @/t does not tell its language, give --language; see velmora-seal --help");
    table.row("no language", "protect - -o @/out", {}, 2,
              "Standard input has no name to tell its language, give --language; see velmora-seal --help");
    table.row("other key", "open @/t --key @/b.private.pem -o @/out", {}, 4,
              "@/t:2: Envelope refused: no key block is for a key of this length");
    table.row("nothing to open", "open @/a.private.pem --key @/a.private.pem -o @/out", {}, 6,
              "@/a.private.pem: Nothing to open: no protected envelope");
    table.row("altered", "open @/altered --key @/a.private.pem -o @/out", {}, 5,
              "@/altered:2: Envelope refused: altered after it was protected, or protected for other keys");
    table.row("nothing to tell of", "info @/a.private.pem", {}, 6,
              "@/a.private.pem: Neither a protected envelope nor a sealed script");
    table.row("option of another action", "recipients list --owner a", {}, 2,
              "--owner does not go with recipients list; see velmora-seal --help");
    table.row("help", "open --help", {}, 0, {});
}

void SealToolEnvelopeTest::refusals() {
    QFETCH(QString, line);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errors);
    const auto envelope = run("protect - --language vhdl", "a\n" + region).output;
    const int mac = envelope.indexOf("mac=") + 4;
    auto altered = envelope;
    altered[mac] = altered[mac] == '0' ? '1' : '0';
    _installation->write("t", envelope);
    _installation->write("altered", altered);
    const auto result = run(qPrintable(line), input);
    QCOMPARE(errorsOf(result), errors.isEmpty() ? errors : errors + "\n");
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(QFile::exists(_installation->path("out")), exitCode == 0 && !line.endsWith("--help"));
    QVERIFY(!line.endsWith("--help") || result.output.contains("\nExample: velmora-seal "));
}

void SealToolEnvelopeTest::foreignEnvelopes() {
    auto text = run("protect - --language vhdl", "a\n" + region).output;
    const int info = text.indexOf("`protect encrypt_agent_info");
    text.remove(info, text.indexOf('\n', info) + 1 - info).replace("\n", "\r\n");
    QCOMPARE(run("open - --key @/a.private.pem", text).exitCode, 3);
    const auto opened = run("open - --key @/a.private.pem --lax", text);
    QCOMPARE(opened.output, "a\r\n" + regionText);
    QCOMPARE(errorsOf(opened),
             QByteArray("-:2: warning: no authentication code, whether this envelope was altered cannot be told\n"));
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
    const auto good = run("seal - -o - --key @/scripts --signer @/s.private.pem", script).output;
    QCOMPARE(run("unseal -", bare).output, script);
    QCOMPARE(run("unseal - --verify", bare).output,
             QByteArray("-: not damaged; no signer is installed, so who made it cannot be told\n"));
    auto altered = good;
    altered[good.indexOf("\n\n") + 2] = good[good.indexOf("\n\n") + 2] == 'A' ? 'B' : 'A';
    const auto verifyRefused = [this](const QByteArray& text, int exitCode, const QByteArray& reason) {
        const auto result = run("unseal - --verify", text);
        QVERIFY2(errorsOf(result).startsWith("-: Script refused: " + reason), result.errors.constData());
        QCOMPARE(result.exitCode, exitCode);
    };
    verifyRefused(altered, 5, "altered after it was sealed\n");
    QVERIFY(QFile::copy(_installation->path("s.pem"), _installation->path("signers/s.PUB"))); // whatever it is called
    QCOMPARE(run("unseal - -o @/script.py", good).exitCode, 0);
    QCOMPARE(read("script.py"), script);
    QVERIFY(run("unseal - --verify", good).output.startsWith("-: unaltered, signed by "));
    verifyRefused(altered, 5, "altered after it was sealed\n"); // the signature tells first
    verifyRefused(bare, 6, "not signed\n");
    verifyRefused(good.left(good.size() / 2), 3, "truncated or malformed\n");
    QVERIFY(QDir(_installation->path("scripts")).removeRecursively() && QDir().mkdir(_installation->path("scripts")));
    verifyRefused(good, 4, "its key is not installed (keyId ");
}

void SealToolEnvelopeTest::encipheredPrivateKeys() {
    _installation->write("right", "open sesame\nsecond line\n");
    _installation->write("wrong", "open says me\n");
    _installation->write("empty", "\n");
    QCOMPARE(
        run("keygen recipient -o @/recipients/c --owner O --name c --bits 2048 --passphrase-file @/right").exitCode, 0);
    QVERIFY(read("recipients/c.private.pem").startsWith("-----BEGIN ENCRYPTED PRIVATE KEY-----\n"));
    QVERIFY(QFile::rename(_installation->path("recipients/c.private.pem"), _installation->path("c.private.pem")));
    const auto text = run("protect - --language vhdl", region).output;
    QCOMPARE(run("open - --key @/c.private.pem --passphrase-file @/right", text).output, regionText);
    QCOMPARE(errorsOf(run("open - --key @/c.private.pem --passphrase-file @/wrong", text)),
             QByteArray("@/c.private.pem: Unable to read key file (not an RSA private key, or not its passphrase)\n"));
    QCOMPARE(errorsOf(run("keygen signer -o @/d --passphrase-file @/empty")), QByteArray("The passphrase is empty\n"));
    _installation->write("long", QByteArray(1025, 'x'));
    QCOMPARE(errorsOf(run("keygen signer -o @/d --passphrase-file @/long")),
             QByteArray("The passphrase is longer than 1024 bytes\n"));
    QVERIFY(!QFile::exists(_installation->path("d.private.pem")));
    // From a pipe, as another program would give it.
    QCOMPARE(run("keygen signer -o @/d --passphrase-file /dev/stdin", QByteArray(1024, 'x') + "\n").exitCode, 0);
}

void SealToolEnvelopeTest::addedRecipients() {
    const auto pem = toBytes(Installation::rsaKey(2304).getPublicPem());
    const auto base64 = QByteArray(pem).remove(pem.size() - 25, 25).remove(0, 27);
    _installation->write("key.pem", "Tool Maker's key\n" + pem);
    _installation->write("key.v", "`pragma protect key_keyowner = \"Tool Maker\", key_keyname= \"k 2\"\r\n"
                                  "`pragma protect key_public_key\r\n" +
                                      QByteArray(base64).replace("\n", "\r\n") + "\r\n");
    const auto added =
        seal({"recipients", "add", _installation->path("key.pem"), "--owner", "Tool Maker", "--name", "k/1"});
    QCOMPARE(added.errors, QByteArray());
    QCOMPARE(run("recipients add @/key.v").exitCode, 0);
    QCOMPARE(run("recipients add @/key.pem --force --owner O --name k_2").exitCode, 0); // another one of that file name
    QCOMPARE(run("recipients add @/recipients/a.pem --recipients @/new/place").exitCode, 0);
    QCOMPARE(read("recipients/k_1.pem"), "Key-Owner: Tool Maker\nKey-Name: k/1\n" + pem);
    QCOMPARE(read("recipients/k_2.pem"), "Key-Owner: Tool Maker\nKey-Name: k 2\n" + pem);
    QCOMPARE(read("new/place/a.pem"), read("recipients/a.pem"));
    const auto listed = run("recipients list").output.replace(_installation->path().toLocal8Bit(), "@");
    QCOMPARE(listed, QByteArray("@/recipients/a.pem: Velmora / a, 2048 bits\n"
                                "@/recipients/k_1.pem: Tool Maker / k/1, 2304 bits\n"
                                "@/recipients/k_2-2.pem: O / k_2, 2304 bits\n"
                                "@/recipients/k_2.pem: Tool Maker / k 2, 2304 bits\n"));
    const auto text = run("protect - --language vhdl", region).output;
    QCOMPARE(run("open - --key @/b.private.pem", text).output, regionText);
}

void SealToolEnvelopeTest::refusedRecipients_data() {
    const TestTable<QByteArray, QString, int, QByteArray> table("file", "options", "exitCode", "errors");
    const auto pem = toBytes(Installation::rsaKey(2304).getPublicPem());
    table.row("no name", pem, "--owner O", 2,
              "The file does not tell the name, give --name; see velmora-seal --help\n");
    table.row("two keys", pem + pem, "--owner O --name n", 3,
              "@/key: Not one public key, in PEM or in a key_public_key block\n");
    table.row("bad name", pem, "--owner O --name `", 2, "@/key: Recipient key refused: bad owner or name\n");
    table.row("named already", pem, "--owner Velmora --name a --recipients @/recipients", 2,
              "@/recipients/a.pem: File exists already, --force replaces it\n");
    table.row("named in another file", pem, "--owner Velmora --name b", 2,
              "@/recipients/other.pem: File exists already, --force replaces it\n");
}

void SealToolEnvelopeTest::refusedRecipients() {
    QFETCH(QByteArray, file);
    QFETCH(QString, options);
    QFETCH(int, exitCode);
    _installation->write("key", file);
    _installation->write("recipients/other.pem",
                         "Key-Owner: Velmora\nKey-Name: b\n" + toBytes(Installation::rsaKey(2048).getPublicPem()));
    const auto before = QDir(_installation->path("recipients")).entryList();
    const auto result = run(qPrintable("recipients add @/key " + options));
    QTEST(errorsOf(result), "errors");
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(QDir(_installation->path("recipients")).entryList(), before);
}

void SealToolEnvelopeTest::checkedRecipients() {
    QCOMPARE(run("recipients check").output, QByteArray("1 recipient, fit for use\n"));
    const auto file = _installation->path("recipients/a.pem");
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther);
    QCOMPARE(errorsOf(run("recipients check")),
             QByteArray("@/recipients/a.pem: warning: others can change this, and whoever does can read what is "
                        "protected\n"));
    _installation->write("recipients/b.pem", "no key\n");
    _installation->write("recipients/c.pem", read("recipients/a.pem"));
    const auto faulty = run("recipients check");
    QCOMPARE(faulty.exitCode, 2);
    QVERIFY(errorsOf(faulty).startsWith(
        "@/recipients/b.pem: Recipient key refused: not the lines Key-Owner and Key-Name and one public key\n"
        "@/recipients/c.pem: Recipient key refused: named twice\n"));
    const auto empty = run("recipients check --recipients @/signers");
    QCOMPARE(errorsOf(empty), QByteArray("@/signers: No recipient key installed\n"));
    QCOMPARE(empty.exitCode, 2);
}

QTEST_GUILESS_MAIN(SealToolEnvelopeTest)
#include "SealToolEnvelopeTest.moc"
