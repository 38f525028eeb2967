// movraconverter: converts or exports one movie described by a request file.
//
// Command line: exactly one argument, the path of the request file. Exit status 0
// on success, 1 for a bad command line or an unreadable request.
//
// Still to come with the conversion subsystem: reading the request's steps,
// exporting through the movie layer, progress notifications, and the failure
// statuses -1, -2 and -3.

#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    ZRUserDefaults::setStandardDomainName(QStringLiteral("movraconverter"));
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        ZRLog(QStringLiteral("usage: movraconverter <request file>"));
        return 1;
    }
    const ZRDictionary request = ZRPropertyList::readFile(arguments.at(1)).toDictionary();
    if (request.isNil()) {
        ZRLog(QStringLiteral("cannot read <%1>").arg(arguments.at(1)));
        return 1;
    }
    ZRLog(QStringLiteral("cannot convert <%1>: conversion is not available in this build").arg(arguments.at(1)));
    return -1;
}
