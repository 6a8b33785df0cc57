/*
 * Defines Record with one int member, unlike the empty one in top.
 */
#pragma once
struct Record { int mid; };
