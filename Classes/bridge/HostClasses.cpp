/*
 * Resolves host roles to Java class paths and builds a JNI signature from one.
 */
#include "HostClasses.h"

std::string_view hostClassPath(std::string_view role) {
    for (const HostClass& c : kHostClasses)
        if (role == c.role) return c.javaPath;
    return {};
}

std::string activityObjectSignature() { return "()L" + std::string(hostClassPath("activity")) + ";"; }
