/*
 * Returns the one instance, a function-local static built on the first call.
 */
#include "menubar/PopoverNotifications.h"

PopoverNotifications& PopoverNotifications::shared()
{
    static PopoverNotifications notifications;
    return notifications;
}
