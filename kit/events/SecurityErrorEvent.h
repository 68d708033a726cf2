/*
 * Declares an ErrorEvent subclass that adds no fields, only its own copy, printout and type
 * constant.
 */
#pragma once
// A refused request: "securityError".
#include "kit/events/ErrorEvent.h"

class SecurityErrorEvent : public ErrorEvent {
    RT_CLASS(SecurityErrorEvent)
public:
    explicit SecurityErrorEvent(String type = "", bool bubbles = false, bool cancelable = false, String text = "", int id = 0);
    Ref<Event> clone() override;
    String toString() override;
    static const String SECURITY_ERROR;
};
