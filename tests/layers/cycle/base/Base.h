/*
 * Defines an empty Base and pulls in no header itself.
 */
#pragma once
struct Base {};
