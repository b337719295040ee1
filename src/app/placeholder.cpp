// The front end lives here.
