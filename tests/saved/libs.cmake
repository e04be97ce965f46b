list(APPEND libs karvel_app)
