// A game.ini in a private temporary folder, with raw byte access for checking exact content.
#pragma once

#include "app/iniClass.h"
#include "framework/Ref.h"
#include "model/Module1.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("game.ini"));
        ini = framework::makeRef<iniClass>(path);
        Module1::myINI = ini;
    }
    void TearDown() override { Module1::myINI.reset(); }

    void writeRaw(const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The file's bytes as a std::string, so a failure prints them with their escapes.
    std::string readRaw() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<no file>");
    }
    // GetPreference's value, with its length result checked against the value.
    QString get(const QString &section, const QString &key)
    {
        QString value = QStringLiteral("stale");
        const qint64 length = ini->GetPreference(section, key, value);
        EXPECT_EQ(length, value.size()) << section.toStdString() << "/" << key.toStdString();
        return value;
    }

    QTemporaryDir folder;
    QString path;
    framework::Ref<iniClass> ini;
};
