#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// A temporary folder made the user's home (and, when asked, the configuration home) while it
// lives. Going, it gives back the home the test program started with, unless a newer one has
// taken over meanwhile: otherwise a later window would recreate its configuration folder inside
// the removed one and leave it behind.
class TestHome : public QTemporaryDir
{
public:
    explicit TestHome(bool configHome = false)
        : m_configHome(configHome)
    {
        outer();
        qputenv("HOME", QFile::encodeName(path()));
        if (m_configHome) {
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(".config")));
        }
    }

    ~TestHome()
    {
        const Outer& start = outer();
        if (qgetenv("HOME") == QFile::encodeName(path())) {
            qputenv("HOME", start.home);
        }
        if (m_configHome && qgetenv("XDG_CONFIG_HOME") == QFile::encodeName(filePath(".config"))) {
            qputenv("XDG_CONFIG_HOME", start.configHome);
        }
    }

    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

private:
    struct Outer
    {
        QByteArray home = qgetenv("HOME");
        QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    };
    // What the program started with, read at the first test home.
    static const Outer& outer()
    {
        static const Outer start;
        return start;
    }

    bool m_configHome = false;
};
