#pragma once

// Values that belong to the installation rather than the code: the cipher's
// key text, the service's addresses and the update signing key. Read from
// Contents/Resources/installation.ini, or from the file that the
// HARMOVO_INSTALLATION environment variable names.

#include <QString>

class InstallationConfig
{
public:
    static const InstallationConfig &instance();

    explicit InstallationConfig(const QString &file);

    QString filePath() const { return m_file; }
    bool isLoaded() const { return m_loaded; }

    // Empty for a sound installation; otherwise the sentence to show the
    // user, naming the file and what is missing in it. Without its key text
    // the program could neither read nor write a stored song path, so it
    // must not start.
    QString problem() const;
    // A braced GUID text: "{" 8-4-4-4-12 hexadecimal digits "}".
    static bool isKeyText(const QString &text);

    QString cipherKeyText() const { return m_keyText; }
    QString serviceHost() const { return m_host; }
    QString portalHost() const { return m_portalHost; }
    QString advertHost() const { return m_advertHost; }
    QString logServer() const { return m_logServer; }
    QString memberSite() const { return m_memberSite; }
    QString helpSite() const { return m_helpSite; }
    QString updatePublicKey() const { return m_publicKey; }
    // The salt of the installation identifier's check part (braced GUID
    // text); the shipped one when the file has none or a malformed one.
    QString uuidSalt() const { return m_uuidSalt; }
    static constexpr const char *kShippedUuidSalt = "{6F1D2C3B-8A4E-4B7D-9C21-5E3F0A7B9D48}";
    // The program that installs a checked update package (shipped: xdg-open).
    QString updateInstaller() const { return m_installer; }

    static QString defaultFile();

private:
    QString m_file;
    bool m_exists = false;
    bool m_loaded = false;
    QString m_keyText;
    QString m_host;
    QString m_portalHost;
    QString m_advertHost;
    QString m_logServer;
    QString m_memberSite;
    QString m_helpSite;
    QString m_publicKey;
    QString m_uuidSalt = QLatin1String(kShippedUuidSalt);
    QString m_installer = QStringLiteral("xdg-open");
};
